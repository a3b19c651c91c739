// The shelxfile package's verdict on two instruction files (shelxcompare.py), run in a
// scratch folder.
#pragma once

#include <string>

#include "support/runprogram.hpp"

// 0 the same model, 1 differences (written to the scratch folder's file "report"), 3 the
// package reads no atoms from `before`. `bysite`: atoms matched by all but their names, for a
// renamed file.
int packagecompare(const Scratch& scratch, const std::string& before, const std::string& after, bool bysite = false);
