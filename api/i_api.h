#pragma once

#include "api/i_delete.h"
#include "api/i_get.h"
#include "api/i_get_array.h"
#include "api/i_post.h"
#include "api/i_put.h"

namespace API {

// The replaceable transport that the registry and every endpoint hold.
class IApi : public IPost, public IGet, public IGetArray, public IPut, public IDelete {};

}  // namespace API
