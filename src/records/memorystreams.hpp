// C streams over memory for the units: bytes to read from, and a sink that gathers output.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// Reads the given bytes, which must outlive it; no bytes read as a unit at its end.
class ReadStream {
 public:
  explicit ReadStream(std::string_view bytes) {
    static char nothing = 0;
    stream_ = fmemopen(bytes.empty() ? &nothing : const_cast<char*>(bytes.data()), bytes.size(), "r");
    if (stream_ == nullptr) std::abort();
  }
  ~ReadStream() { std::fclose(stream_); }
  ReadStream(const ReadStream&) = delete;
  ReadStream& operator=(const ReadStream&) = delete;

  std::FILE* stream() const { return stream_; }

 private:
  std::FILE* stream_;
};

// Gathers everything written to it.
class WriteSink {
 public:
  WriteSink() : stream_(open_memstream(&buffer_, &size_)) {
    if (stream_ == nullptr) std::abort();
  }
  ~WriteSink() {
    std::fclose(stream_);
    std::free(buffer_);
  }
  WriteSink(const WriteSink&) = delete;
  WriteSink& operator=(const WriteSink&) = delete;

  std::FILE* stream() const { return stream_; }
  std::string_view bytes() {
    std::fflush(stream_);
    return {buffer_, size_};
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  std::FILE* stream_;
};
