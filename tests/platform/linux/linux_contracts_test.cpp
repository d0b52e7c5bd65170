// The Linux services against the contracts every implementation of their
// interfaces keeps.
#include <gtest/gtest.h>

#include "platform/linux/freetype_text.h"
#include "platform/linux/linux_picture_loader.h"
#include "support/contracts/native_subjects.h"
#include "support/contracts/picture_loader_contract.h"
#include "support/contracts/text_service_contract.h"

namespace glyph::testing {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(FreeType, TextServiceContract,
                               ::testing::Types<Made<linux_host::FreeTypeTextService>>);
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, PictureLoaderContract,
                               ::testing::Types<NativePictures<linux_host::LinuxPictureLoader>>);

}  // namespace
}  // namespace glyph::testing
