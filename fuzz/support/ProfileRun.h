#pragma once
// A start of the game's profile as the splash scene makes it: a fresh game-state object, the new profile's
// values, then the local save read key by key from whatever the store holds; the world emptied afterwards.
namespace fuzz {

// Runs one start against the store as it is; answers whether the save loader called the load a success.
bool LoadProfileFromStore();

} // namespace fuzz
