/*
 * Builds lcms2's sRGB profile, marks it version 4.2 and serialises it to ICC bytes, made once and
 * kept for the life of the program.
 */
#include "codecs/IccProfile.h"

#include <lcms2.h>

#include <memory>
#include <stdexcept>

namespace orv {

namespace {

std::string makeSrgbProfile()
{
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(cmsCreate_sRGBProfile(), cmsCloseProfile);
    if (!profile)
        throw std::runtime_error("lcms2 cannot make the sRGB colour profile");
    cmsSetProfileVersion(profile.get(), 4.2);
    cmsUInt32Number size = 0;
    // The first save, with no buffer, only reports the size; the second writes into a buffer of
    // that size.
    if (!cmsSaveProfileToMem(profile.get(), nullptr, &size))
        throw std::runtime_error("lcms2 cannot write the sRGB colour profile");
    std::string bytes(size, '\0');
    if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size))
        throw std::runtime_error("lcms2 cannot write the sRGB colour profile");
    bytes.resize(size);
    return bytes;
}

} // namespace

const std::string& srgbIccProfile()
{
    // Made on the first call only; if making it throws, the next call tries again.
    static const std::string profile = makeSrgbProfile();
    return profile;
}

} // namespace orv
