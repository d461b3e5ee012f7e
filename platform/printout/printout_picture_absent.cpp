// The printout pictures of a build without cairo: none are written.
#include "platform/printout/printout_page.h"

namespace platform::printout {

bool PrintoutPicturesSupported() {
  return false;
}

bool WritePrintoutPng(const PrintoutPage&, const std::filesystem::path&) {
  return false;
}

bool WritePrintoutPdf(const PrintoutPage&, const std::filesystem::path&, const std::string&) {
  return false;
}

}  // namespace platform::printout
