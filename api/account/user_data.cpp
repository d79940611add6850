/*
 * Copies the four fields of a backend `UserProxy` into an independent value.
 */
#include "api/account/user_data.h"

namespace API {

UserData::UserData(const UserProxy& proxy)
    : id(proxy.id), name(proxy.name), email(proxy.email), phone(proxy.phone) {}

}  // namespace API
