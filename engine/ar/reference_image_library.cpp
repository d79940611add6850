/*
 * Collects named pictures in memory and looks them up by index or name. A folder load hands each
 * picture file to the single-file load, which decodes it and passes the result to add, the one
 * place that appends. Failures go through refuse, which logs them and builds up error_ until an
 * add succeeds.
 */
#include "engine/ar/reference_image_library.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/ar/opencv/cv_convert.h"
#include "engine/log/log.h"

namespace engine {
namespace {

const ReferenceImage& blank_image() {
  static const ReferenceImage blank;
  return blank;
}

// Judges by extension alone, in any letter case ("A.PNG" passes), so a damaged file is refused
// only when it is read. The unsigned char parameter matters: tolower is undefined for negative
// values.
bool is_picture_file(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

}  // namespace

bool ReferenceImageLibrary::refuse(std::string reason) {
  log::error("reference images: " + reason);
  if (!error_.empty()) error_ += "; ";
  error_ += reason;
  return false;
}

bool ReferenceImageLibrary::add(ReferenceImage image) {
  if (image.name.empty()) return refuse("an image has no name");
  if (contains(image.name)) return refuse("duplicate name \"" + image.name + "\"");
  // Written as a negated comparison so that NaN is refused along with zero and negative widths.
  if (!(image.physical_width > 0.0f) || image.physical_width > 1000.0f) {
    return refuse("image \"" + image.name + "\" has an implausible width of " +
                  std::to_string(image.physical_width) + " m");
  }
  if (!image.image.empty() && !image.image.valid()) {
    return refuse("image \"" + image.name + "\" has a pixel buffer that does not match its size");
  }
  images_.push_back(std::move(image));
  error_.clear();
  return true;
}

bool ReferenceImageLibrary::add_file(const std::string& path, float physical_width,
                                     const std::string& name) {
  const std::string chosen = name.empty() ? std::filesystem::path(path).stem().string() : name;
  // Tested before decoding, so a taken name costs no read and the message can give the path.
  if (contains(chosen)) return refuse("duplicate name \"" + chosen + "\" (" + path + ")");
  CameraFrame picture = cvx::read_picture(path);
  if (picture.empty()) return refuse("cannot read picture " + path);
  return add(ReferenceImage{chosen, physical_width, std::move(picture)});
}

bool ReferenceImageLibrary::add_folder(const std::string& folder, float physical_width) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec) && is_picture_file(it->path())) files.push_back(it->path());
  }
  if (ec) return refuse("cannot list folder " + folder + ": " + ec.message());
  if (files.empty()) return refuse("no pictures in folder " + folder);
  // Directory iteration has no set order. Sorting fixes the indices and which of two equal stems
  // wins: "a.jpg" goes in before "a.png", which is then refused.
  std::sort(files.begin(), files.end());
  std::string failures;
  for (const auto& file : files) {
    // A successful add clears error_, so each file starts with it empty and its reasons are
    // gathered in failures.
    error_.clear();
    if (!add_file(file.string(), physical_width)) {
      if (!failures.empty()) failures += "; ";
      failures += error_;
    }
  }
  error_ = failures;
  return failures.empty();
}

const std::string& ReferenceImageLibrary::name(std::size_t index) const {
  return image(index).name;
}

const ReferenceImage& ReferenceImageLibrary::image(std::size_t index) const {
  // A bad index yields a static blank entry, so the returned reference stays valid; name() then
  // gives an empty string.
  if (index >= images_.size()) {
    log::error("reference images: index " + std::to_string(index) + " out of range");
    return blank_image();
  }
  return images_[index];
}

std::optional<std::size_t> ReferenceImageLibrary::index_of(const std::string& name) const {
  for (std::size_t i = 0; i < images_.size(); ++i) {
    if (images_[i].name == name) return i;
  }
  return std::nullopt;
}

}  // namespace engine
