#pragma once
// Object model of the runtime: two-phase creation, shared ownership, class descriptors with
// qualified names, loosely typed parameter lists and callbacks that outlive nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

template <class T>
using SRef = std::shared_ptr<T>;
template <class T>
using SWeak = std::weak_ptr<T>;

class Object;
struct ClassInfo;

// A value of a parameter list: none, bool, int, real, text, object or class.
using SValue = std::variant<std::monostate, bool, int, double, std::string, SRef<Object>, const ClassInfo*>;
using SParams = std::vector<SValue>;

struct ClassInfo {
  std::string_view name;
  std::string_view package;  // dotted package path, empty outside any package
  const ClassInfo* base = nullptr;
  // Construction from a parameter list; set for classes that are opened by descriptor.
  std::function<SRef<Object>(const SParams&)> factory;

  // "PACKAGE.PATH::Name", or the bare name outside a package.
  std::string QualifiedName() const {
    if (package.empty()) return std::string(name);
    return std::string(package) + "::" + std::string(name);
  }
  // True when this class is `other` or derives from it.
  bool IsSubclassOf(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base)
      if (c == other) return true;
    return false;
  }
};

template <class T, class... Args>
SRef<T> Create(Args&&... args);

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  static const ClassInfo& StaticClass() {
    static const ClassInfo info{"Object", "", nullptr, {}};
    return info;
  }
  virtual const ClassInfo& GetClass() const { return StaticClass(); }
  std::string QualifiedClassName() const { return GetClass().QualifiedName(); }
  bool IsInstanceOf(const ClassInfo& c) const { return GetClass().IsSubclassOf(&c); }

  // True once the object has been released; late callbacks test it and return.
  virtual bool IsReleased() const { return false; }

  template <class T = Object>
  SRef<T> Self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T = Object>
  SWeak<T> WeakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

 protected:
  // Second phase of creation: runs after the constructor, with the real class in place.
  // Overrides call their base first.
  virtual void Construct() {}

  template <class T, class... Args>
  friend SRef<T> Create(Args&&... args);
};

template <class T, class... Args>
SRef<T> Create(Args&&... args) {
  static_assert(std::is_base_of_v<Object, T>, "Create<T>() makes objects of the runtime");
  SRef<T> obj;
  // A class may name where its objects are stored (display objects: close together).
  if constexpr (requires { typename T::Allocator; })
    obj = std::allocate_shared<T>(typename T::Allocator{}, std::forward<Args>(args)...);
  else
    obj = std::make_shared<T>(std::forward<Args>(args)...);
  static_cast<Object*>(obj.get())->Construct();
  return obj;
}

// Construction from a parameter list: a class takes the list in a constructor of its own
// (`T(const SParams&)`), or has a default constructor and takes none.
template <class T>
SRef<Object> CreateFromParams(const SParams& params) {
  if constexpr (std::is_constructible_v<T, const SParams&>) {
    return Create<T>(params);
  } else {
    static_assert(std::is_default_constructible_v<T>, "a class made from parameters needs T(const SParams&) or T()");
    return Create<T>();
  }
}

// A callback bound to an object through a weak reference: it does nothing once the object
// is gone or released.
template <class T, class F>
auto WeakCallback(T* self, F f) {
  SWeak<T> weak = self->template WeakSelf<T>();
  return [weak, f](auto&&... args) requires std::is_invocable_v<F, T*, decltype(args)...> {
    if (auto s = weak.lock(); s && !s->IsReleased()) std::invoke(f, s.get(), std::forward<decltype(args)>(args)...);
  };
}
template <class T, class F>
auto WeakCallback(const SRef<T>& self, F f) {
  return WeakCallback(self.get(), std::move(f));
}

}  // namespace platform

// Class descriptor of a class of the runtime: S_CLASS(Name, Base, "PACKAGE.PATH").
#define S_CLASS(Name, Base, Package)                                             \
 public:                                                                         \
  static const ::platform::ClassInfo& StaticClass() {                            \
    static const ::platform::ClassInfo info{#Name, Package, &Base::StaticClass(), {}}; \
    return info;                                                                 \
  }                                                                              \
  const ::platform::ClassInfo& GetClass() const override { return StaticClass(); }

// As S_CLASS, for classes that are made from a descriptor and a parameter list (windows).
#define S_CLASS_FACTORY(Name, Base, Package)                                                   \
 public:                                                                                       \
  static const ::platform::ClassInfo& StaticClass() {                                          \
    static const ::platform::ClassInfo info{#Name, Package, &Base::StaticClass(),              \
                                            [](const ::platform::SParams& p) {                 \
                                              return ::platform::CreateFromParams<Name>(p);    \
                                            }};                                                \
    return info;                                                                               \
  }                                                                                            \
  const ::platform::ClassInfo& GetClass() const override { return StaticClass(); }
