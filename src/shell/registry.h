// A registry of live objects of one family (attacks, effects, enemies, items,
// players). It holds non-owning pointers: an object adds itself in its
// constructor and removes itself in its destructor; the sprite task list owns
// and updates it. Registries serve the collision passes and mass kills.
#pragma once

#include <algorithm>
#include <list>

template <class T>
class Registry {
 public:
  using iterator = typename std::list<T*>::iterator;
  using const_iterator = typename std::list<T*>::const_iterator;

  void Add(T* object) { objects_.push_back(object); }
  void Remove(T* object) {
    auto it = std::find(objects_.begin(), objects_.end(), object);
    if (it != objects_.end()) objects_.erase(it);
  }
  // Kills every listed object (the task runner deletes them) and empties the
  // registry at once.
  void KillAll() {
    std::list<T*> doomed;
    doomed.swap(objects_);
    for (T* object : doomed) object->Kill();
  }
  size_t size() const { return objects_.size(); }
  bool empty() const { return objects_.empty(); }
  iterator begin() { return objects_.begin(); }
  iterator end() { return objects_.end(); }
  const_iterator begin() const { return objects_.begin(); }
  const_iterator end() const { return objects_.end(); }

 private:
  std::list<T*> objects_;
};
