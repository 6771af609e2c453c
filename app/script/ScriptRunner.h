// Scripted runs: one command per line drives a headless game; every answer is one JSON object
// per line on the output, flushed at once so a driver program can converse over pipes.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace wf {

class Engine;

class ScriptRunner {
 public:
  struct Line {
    int number = 0;
    std::string command;
    std::vector<std::string> args;  // split at blanks
    std::string rest;               // everything after the command and one blank, as typed
  };
  // Answers an error text to stop the run with status 2, or empty on success.
  using Handler = std::function<std::string(const Line&, ScriptRunner&)>;

  ScriptRunner(Engine& i_engine, std::ostream& i_out);

  void AddCommand(std::string i_name, Handler i_handler);
  bool HasCommand(const std::string& i_name) const { return _commands.count(i_name) != 0; }
  // Runs every line; answers the exit status (0, or 2 after an error line).
  int Run(std::istream& i_in);
  // Runs one line (tests); answers an error text or empty.
  std::string RunLine(const std::string& i_text, int i_number = 1);

  void Emit(const nlohmann::json& i_object);
  Engine& GetEngine() { return _engine; }
  bool Finished() const { return _finished; }
  void Finish() { _finished = true; }

  static bool ParseInt(const std::string& i_text, long& o_value);
  static bool ParseFloat(const std::string& i_text, double& o_value);

 private:
  void AddBuiltins();
  Engine& _engine;
  std::ostream& _out;
  std::map<std::string, Handler> _commands;
  bool _finished = false;
};

}  // namespace wf
