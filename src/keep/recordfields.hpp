// The fields of a whole record: its first line and its continuation lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "keep/keepfile.hpp"

std::vector<std::string_view> recordfields(const KeepFile& file, int32_t line);

// The same fields, a usual one-line record split without allocating: every atom is read so.
class RecordFields {
 public:
  RecordFields(const KeepFile& file, int32_t line);
  std::span<const std::string_view> fields() const {
    return many_.empty() ? std::span<const std::string_view>(usual_.data(), count_) : std::span(many_);
  }

 private:
  static constexpr size_t kUsual = 16;  // more than any atom line holds
  std::array<std::string_view, kUsual> usual_;
  size_t count_ = 0;
  std::vector<std::string_view> many_;
};
