/*
 * Gives endpoints their common settings and turns a relative path into ready request options. A
 * new endpoint points at a shared offline transport until `Initialize` replaces it.
 */
#include "api/base_api.h"

#include <utility>

#include "api/test_api.h"

namespace API {
namespace {

IApi& OfflineApi() {
  static TestApi offline;
  return offline;
}

}  // namespace

BaseApi::BaseApi() : api_(&OfflineApi()) {}
BaseApi::~BaseApi() = default;

void BaseApi::Initialize(std::string basePath, IApi& api, bool debugMode) {
  _basePath = std::move(basePath);
  // Only the address is kept: the transport must outlive its use by this endpoint.
  api_ = &api;
  debugMode_ = debugMode;
}

std::string BaseApi::GetFormatedPath(std::string_view path) const {
  std::string out = _basePath;
  out += path;
  return out;
}

RequestOptions BaseApi::NewRequest(std::string_view path) const {
  RequestOptions options;
  options.uri = GetFormatedPath(path);
  options.retries = 1;
  options.timeoutSeconds = 15;
  options.enableDebug = debugMode_;
  return options;
}

}  // namespace API
