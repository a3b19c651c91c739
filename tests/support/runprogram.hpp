// Runs the built program in a temporary folder with scripted console answers.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A fresh temporary folder, removed again with its content.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  void put(const std::string& name, std::string_view bytes) const;
  std::string get(const std::string& name) const;
  bool has(const std::string& name) const;

 private:
  std::filesystem::path dir_;
};

struct RunResult {
  std::string console;  // standard output
  std::string errors;   // standard error
  int status = -1;      // exit status; -1 when the program did not exit normally
};

// Runs `program` (the built tool by default) inside the scratch folder; `answers` is the
// whole console input.
RunResult runprogram(const Scratch& scratch, std::string_view answers,
                     const std::string& program = FRAGSORT_BINARY);

// Runs the built tool with arguments inside the scratch folder; `input` is its standard
// input. `inchild` (optional) runs in the child just before the program starts, to set limits.
RunResult runcommand(const Scratch& scratch, const std::vector<std::string>& arguments,
                     std::string_view input = {}, const std::function<void()>& inchild = {});

std::string readfile(const std::filesystem::path& path);
// The names of the entries of a folder, sorted.
std::vector<std::string> filesin(const std::filesystem::path& dir);
void writefile(const std::filesystem::path& path, std::string_view bytes);
