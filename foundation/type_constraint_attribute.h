#pragma once

#include <typeindex>

namespace Tavrix {

// Marks an object field as accepting only values of one type; editors and loaders check it.
class TypeConstraintAttribute {
 public:
  explicit TypeConstraintAttribute(std::type_index type) : type_(type) {}
  std::type_index Type() const { return type_; }

  // Whether a value of dynamic type `candidate` satisfies the constraint.
  bool Accepts(std::type_index candidate) const { return candidate == type_; }

 private:
  std::type_index type_;
};

}  // namespace Tavrix
