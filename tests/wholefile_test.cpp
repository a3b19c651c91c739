// Writing a file whole from pieces: the pieces in order, and nothing changed when the
// producer fails half way.
#include "cli/wholefile.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/runprogram.hpp"

namespace {

TEST(WholeFile, PiecesArriveInOrder) {
  const Scratch scratch;
  const std::string target = (scratch.dir() / "out.svg").string();
  writewhole(target, [](const ByteSink& sink) {
    sink("<svg>");
    for (int i = 0; i < 3; ++i) sink(std::to_string(i));
    sink("");
    sink("</svg>\n");
  });
  EXPECT_EQ(scratch.get("out.svg"), "<svg>012</svg>\n");
}

TEST(WholeFile, AProducerThatFailsLeavesTheTargetAsItWas) {
  const Scratch scratch;
  scratch.put("out.svg", "before");
  const std::string target = (scratch.dir() / "out.svg").string();
  const auto failing = [](const ByteSink& sink) {
    sink("half a picture");
    throw std::runtime_error("drawing failed");
  };
  EXPECT_THROW(writewhole(target, failing), std::runtime_error);
  EXPECT_EQ(scratch.get("out.svg"), "before");
  EXPECT_EQ(filesin(scratch.dir()), std::vector<std::string>{"out.svg"});  // no temporary left
}

}  // namespace
