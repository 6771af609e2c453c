// A platform that cannot keep the player's saves (a browser that refuses the page its storage)
// says so once, on the first title shown: the game plays as ever, and the player knows that
// nothing of it will be there next time.
#pragma once

namespace wf {

class GameObject;

void SetSavesNotKept(bool i_notKept);
// The title's line, when saves are not kept and no title has said so yet.
void AddSavesNotKeptLine(GameObject* i_canvas);

}  // namespace wf
