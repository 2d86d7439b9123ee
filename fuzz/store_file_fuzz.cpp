// A store file (the data folder's prefs.sqlite) through the store's opening (integrity check, salvage of a
// damaged file, the file moved aside) and then the save loader reading the profile from what it kept.
#include <filesystem>
#include <system_error>

#include "engine/prefs/PlayerPrefs.h"
#include "support/FuzzSupport.h"
#include "support/ProfileRun.h"

using dg::PlayerPrefs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    PlayerPrefs::Close();
    // A file that does not read goes aside under a new name each time; only this input's files may be there.
    const std::filesystem::path folder = fuzz::Scratch() / "store";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    const auto file = fuzz::WriteScratch("store/prefs.sqlite", fuzz::AsText(data, size));
    if (PlayerPrefs::Open(file)) (void)fuzz::LoadProfileFromStore();
    PlayerPrefs::Close();
    return 0;
}
