#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/ar/reference_image.h"

namespace engine {

// The named pictures a tracker looks for, in the order they were added. Names are unique; a
// refused entry leaves the library as it was and says why through `error()` and the log.
class ReferenceImageLibrary {
 public:
  bool add(ReferenceImage image);
  // Reads a PNG/JPEG/BMP picture; the name defaults to the file's stem ("posters/5.png" -> "5").
  bool add_file(const std::string& path, float physical_width, const std::string& name = {});
  // Adds every picture file of a folder in file-name order. Keeps the good ones and returns
  // false when any picture was unreadable or its name taken.
  bool add_folder(const std::string& folder, float physical_width);

  std::size_t count() const { return images_.size(); }
  bool empty() const { return images_.empty(); }
  const std::string& name(std::size_t index) const;
  const ReferenceImage& image(std::size_t index) const;
  std::optional<std::size_t> index_of(const std::string& name) const;
  bool contains(const std::string& name) const { return index_of(name).has_value(); }

  // Every reason for refusal since the last successful call, joined by "; ".
  const std::string& error() const { return error_; }

 private:
  bool refuse(std::string reason);

  std::vector<ReferenceImage> images_;
  std::string error_;
};

}  // namespace engine
