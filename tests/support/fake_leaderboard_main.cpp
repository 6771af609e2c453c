// The leaderboard server's test double as a program, for scripted runs and screenshots of the
// game against a server: prints "fake leaderboard listening on URL" once it listens and runs
// until its standard input closes. Lines on standard input: "down" (answer 503), "up", "quit".
//   fake_leaderboard [--port N] [--seed-rows YYYY-MM-DD]
// --seed-rows fills the all-time board, that day's daily board and its week with players.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/Time.h"
#include "platform/services/HttpGameServices.h"
#include "tests/support/FakeLeaderboard.h"

int main(int argc, char** argv) {
  int port = 0;
  std::string seedDate;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--port") port = std::atoi(argv[i + 1]);
    else if (a == "--seed-rows") seedDate = argv[i + 1];
  }
  wf::test::FakeLeaderboard server(port);
  if (server.Port() <= 0) {
    std::cerr << "fake_leaderboard: cannot listen\n";
    return 1;
  }
  if (!seedDate.empty()) {
    wf::Date d;
    if (std::sscanf(seedDate.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3) return 2;
    const char* names[] = {"Ada Lovelace", "Grace Hopper", "Alan Turing", "Edsger",   "Barbara L",
                           "Ken_T",        "Dennis R",     "Margaret H",  "Linus",    "Bjarne",
                           "Frances A",    "Niklaus W",    "John B",      "Donald K", "Radia P"};
    for (int i = 0; i < 15; ++i) {
      const std::int64_t score = 2400 - 150 * i - (i % 3) * 20;
      server.Seed("all", {i + 1, names[i], score, 12 - i / 2});
      if (i % 3 == 1) server.Seed(wf::HttpGameServices::DailyBoard(d), {i + 1, names[i], score / 2, 6});
      if (i % 2 == 0) server.Seed(wf::HttpGameServices::WeekBoard(d), {i + 1, names[i], score - 300, 9});
    }
  }
  std::cout << "fake leaderboard listening on " << server.Url() << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "down") server.SetMode(wf::test::FakeLeaderboard::Mode::Unavailable);
    else if (line == "up") server.SetMode(wf::test::FakeLeaderboard::Mode::Normal);
    else if (line == "quit") break;
    std::cout << "stored " << server.Stored() << " posts " << server.ScorePosts() << std::endl;
  }
  return 0;
}
