#pragma once

#include <functional>
#include <utility>

namespace engine {

// What a registration (a bus observer, a button or scroll listener) gives back. Dropping it
// leaves the registration in place, for as long as what it was registered with lives; keeping
// it in a Connection ties the registration to the keeper's life instead.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}

  // Ends the registration; does nothing when it has ended already or its source is gone.
  void disconnect() const {
    if (disconnect_) disconnect_();
  }

 private:
  std::function<void()> disconnect_;
};

// Owns one registration and ends it when destroyed, reset or assigned another, so a listener
// never outlives the object it captured. Move-only.
class Connection {
 public:
  Connection() = default;
  Connection(Subscription subscription) : subscription_(std::move(subscription)) {}  // NOLINT
  Connection(Connection&& other) noexcept : subscription_(std::exchange(other.subscription_, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      reset();
      subscription_ = std::exchange(other.subscription_, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { reset(); }

  void reset() { std::exchange(subscription_, {}).disconnect(); }

 private:
  Subscription subscription_;
};

}  // namespace engine
