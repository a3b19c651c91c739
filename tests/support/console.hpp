// Scripted console for in-process tests: answers to read on unit 5, what unit 6 wrote.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class ScriptedConsole {
 public:
  explicit ScriptedConsole(std::string_view answers = {});
  ~ScriptedConsole();
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Everything written to unit 6 so far.
  std::string written();

 private:
  std::string answers_;
  std::FILE* input_;
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* output_;
};

// An in-memory stream holding `bytes`, for reading (fmemopen cannot open an empty buffer).
std::FILE* memoryinput(std::string& bytes);
