#pragma once
// A filter over a display object and its children. Its output can be cached, so that an
// object that did not change is not filtered anew every frame; whoever changes what it
// filters clears the cache first and caches again after.
namespace platform::gpu {

class Filter {
 public:
  virtual ~Filter() = default;
  bool isCached() const { return iCached; }
  virtual void cache() { iCached = true; }
  virtual void clearCache() { iCached = false; }
  virtual void dispose() {
    iCached = false;
    iDisposed = true;
  }
  bool isDisposed() const { return iDisposed; }

 private:
  bool iCached = false, iDisposed = false;
};

}  // namespace platform::gpu
