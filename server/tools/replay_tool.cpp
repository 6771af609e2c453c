// Reads and rewrites replay files for the server's tests and benchmark:
//   wf_replay_tool info FILE                 the header and result as one JSON line
//   wf_replay_tool daily-seed YYYY-MM-DD     the day's board seed
//   wf_replay_tool edit IN OUT [--mode M] [--date D] [--seed N] [--player NAME] [--score N]
//                             [--letter INDEX]  (the INDEX-th typed letter becomes another)
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "core/GameMode.h"
#include "core/Replay.h"

namespace {

std::optional<wf::Replay> Read(const std::string& i_file) {
  std::ifstream in(i_file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() > wf::Replay::kMaxFileBytes) return std::nullopt;
  return wf::Replay::Decode(bytes);
}

int Usage() {
  std::cerr << "usage: wf_replay_tool info FILE | daily-seed DATE | edit IN OUT [--mode M] [--date D] [--seed N] "
               "[--player NAME] [--score N] [--letter INDEX]\n";
  return 2;
}

}  // namespace

int main(int i_argc, char** i_argv) {
  const std::vector<std::string> args(i_argv + 1, i_argv + i_argc);
  if (args.size() == 2 && args[0] == "daily-seed") {
    std::cout << wf::DailySeed(args[1]) << "\n";
    return 0;
  }
  if (args.size() == 2 && args[0] == "info") {
    const auto r = Read(args[1]);
    if (!r) return 1;
    std::cout << nlohmann::json{{"mode", r->mode},           {"date", r->date},          {"seed", std::to_string(r->seed)},
                                {"player", r->player},       {"score", r->result.score}, {"level", r->result.level},
                                {"events", r->events.size()}}
                     .dump()
              << "\n";
    return 0;
  }
  if (args.size() < 3 || args[0] != "edit") return Usage();
  auto r = Read(args[1]);
  if (!r) return 1;
  for (std::size_t i = 3; i + 1 < args.size(); i += 2) {
    const std::string& key = args[i];
    const std::string& value = args[i + 1];
    if (key == "--mode") r->mode = value;
    else if (key == "--date") r->date = value;
    else if (key == "--seed") r->seed = std::stoull(value);
    else if (key == "--player") r->player = value;
    else if (key == "--score") r->result.score = std::stoi(value);
    else if (key == "--letter") {
      std::size_t want = std::stoul(value), seen = 0;
      for (wf::ReplayEvent& e : r->events) {
        if (e.input != wf::ReplayInput::Letter && e.input != wf::ReplayInput::LetterKeyboard) continue;
        if (seen++ == want) {
          e.letter = e.letter == 'Q' ? 'Z' : 'Q';
          break;
        }
      }
    } else return Usage();
  }
  std::ofstream out(args[2], std::ios::binary);
  out << r->Encode();
  return out ? 0 : 1;
}
