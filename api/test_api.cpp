/*
 * Answers the five operations inside the call itself, by passing the response handler no text. The
 * handlers built in typed_handlers turn that into a default record, an empty array or no record,
 * depending on the operation.
 */
#include "api/test_api.h"

#include <optional>

namespace API {
namespace {

void AnswerEmpty(const ResponseHandlers& handlers) {
  if (handlers.response) handlers.response(std::nullopt);
}

}  // namespace

void TestApi::PostRequest(const RequestOptions&, ResponseHandlers handlers) {
  AnswerEmpty(handlers);
}
void TestApi::GetRequest(const RequestOptions&, ResponseHandlers handlers) {
  AnswerEmpty(handlers);
}
void TestApi::GetArrayRequest(const RequestOptions&, ResponseHandlers handlers) {
  AnswerEmpty(handlers);
}
void TestApi::PutRequest(const RequestOptions&, ResponseHandlers handlers) {
  AnswerEmpty(handlers);
}
void TestApi::DeleteRequest(const RequestOptions&, ResponseHandlers handlers) {
  AnswerEmpty(handlers);
}

}  // namespace API
