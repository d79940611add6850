#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "api/base_api.h"
#include "api/i_api.h"

namespace API {

// The registry of endpoint objects: one instance of every endpoint class, all created at the
// first initialisation of the run and sharing one base URL, one transport and one debug flag.
// The first initialisation wins; later ones change nothing.
class APIFactory {
 public:
  APIFactory() = delete;

  // Takes ownership of `post`, which is dropped when the registry was already initialised.
  static void Initialize(std::string basePath, std::unique_ptr<IApi> post, bool debugMode);

  // The registered instance of endpoint class T, or none. Before any initialisation this first
  // initialises the registry offline (empty base path, `TestApi`, debug on).
  template <class T>
  static T* GetApi() {
    return dynamic_cast<T*>(Find(typeid(T)));
  }

  static bool IsInitialized();

  // Each endpoint class registers itself once, from a static in its own source file; that file
  // also defines the class's destructor, so any code that names the class links the
  // registration in with it.
  template <class T>
  static bool RegisterEndpoint() {
    return Register(typeid(T),
                    []() -> std::unique_ptr<BaseApi> { return std::unique_ptr<T>(new T()); });
  }

  // Back to the uninitialised state. The game never resets the registry; tests do.
  static void ResetForTesting();

 private:
  using Factory = std::function<std::unique_ptr<BaseApi>()>;
  static BaseApi* Find(std::type_index type);
  static bool Register(std::type_index type, Factory factory);
};

}  // namespace API
