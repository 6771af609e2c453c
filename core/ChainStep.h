// What submitting a word would do to the chain: the game acts on it, and the board marks each
// block with it while the player types.
#pragma once

namespace wf {

// What submitting a word would do to the chain, for the block showing it.
enum class ChainStep : int {
  None = 0,  // the word picks nothing: the block is in the chain already, going, or no word is taken now
  Start,     // no chain yet: it starts one
  Link,      // same colour and touching: it joins the chain (an ignited chain grows)
  Ignite,    // the chain's third block: the chain ignites
  Break,     // another colour or not touching: a new chain starts, dropping a short selection or
             // clearing an ignited chain
};

}  // namespace wf
