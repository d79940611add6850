#pragma once

namespace API {

// One public field of a record and its JSON member name, for `JsonRecord`.
template <class Record, class Member>
struct JsonField {
  const char* name;
  Member Record::*member;
};

template <class Record, class Member>
constexpr JsonField<Record, Member> Field(const char* name, Member Record::*member) {
  return {name, member};
}

}  // namespace API
