#pragma once

#include <string>
#include <string_view>

#include "api/i_api.h"
#include "api/request_options.h"

namespace API {

class APIFactory;

// Base of every endpoint class: the base URL, the shared transport and the debug flag that the
// registry hands to all endpoints alike.
class BaseApi {
 public:
  virtual ~BaseApi();
  BaseApi(const BaseApi&) = delete;
  BaseApi& operator=(const BaseApi&) = delete;

  void Initialize(std::string basePath, IApi& api, bool debugMode);

  // Until initialised, the offline transport: an endpoint is never without one.
  IApi& Api() const { return *api_; }
  bool DebugMode() const { return debugMode_; }
  const std::string& BasePath() const { return _basePath; }

 protected:
  BaseApi();

  // `_basePath` followed by `path`, a plain concatenation: a base URL that ends with "/"
  // gives a doubled slash, as it is authored.
  std::string GetFormatedPath(std::string_view path) const;
  // What every endpoint sends: the formatted path, one retry, 15 s per attempt, the debug flag.
  RequestOptions NewRequest(std::string_view path) const;

 private:
  IApi* api_;
  bool debugMode_ = false;
  std::string _basePath;
};

}  // namespace API
