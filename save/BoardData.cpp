#include "save/BoardData.h"

#include "platform/Log.h"

namespace wf {

void BoardData::LoadInfo() {}
void BoardData::LoadBlock() {}
void BoardData::Save() { Debug::Log("BoardData : board.dat is not written yet"); }
void BoardData::Delete() { _saved = false; }

}  // namespace wf
