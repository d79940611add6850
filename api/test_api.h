#pragma once

#include "api/i_api.h"

namespace API {

// The offline transport: every operation calls its response callback at once, before it
// returns, with the empty result, and sends nothing. The error callback is never called.
class TestApi : public IApi {
 protected:
  void PostRequest(const RequestOptions& request, ResponseHandlers handlers) override;
  void GetRequest(const RequestOptions& request, ResponseHandlers handlers) override;
  void GetArrayRequest(const RequestOptions& request, ResponseHandlers handlers) override;
  void PutRequest(const RequestOptions& request, ResponseHandlers handlers) override;
  void DeleteRequest(const RequestOptions& request, ResponseHandlers handlers) override;
};

}  // namespace API
