#pragma once
// A digest of everything a run can change: each population's counts and ages, each of its four
// lists as the sequence of its members' fields in list order, the grid, both surfaces, the
// generator (draws made and its next number) and what the console received. Two runs give the
// same digest exactly when they leave the same world: organisms are told apart only by their
// fields and their places in the lists, as nothing else of them is observable.
#include <cstdint>
#include <map>
#include <string>

using WorldDigest = std::map<std::string, uint64_t>;

// Reads the world as it stands, with the run's console text and number of draws; takes one
// draw from the generator (its next number).
WorldDigest digestWorld(const std::string& console, uint64_t drawsMade);
