/*
 * Keeps, for each name, a doubly linked chain of entries in joining order; entries live in an
 * object-keyed map whose nodes keep their addresses, so chains can point into them. Add and Remove
 * relink entries and recount the memory charge; Find walks a chain.
 */
#include "core/trees/GlobalAccessList.h"

namespace tge {

void GlobalAccessList::Add(Object& object) {
  auto [at, fresh] = entries_.try_emplace(&object);
  Entry& entry = at->second;
  if (!fresh) {
    // The same live object under an unchanged name keeps its place; a renamed one, or a new object
    // at a reused address, is unlinked and appended anew.
    if (entry.ref == &object && entry.name == object.GetName()) return;
    Unlink(entry);
  }
  entry.ref = &object;
  entry.name = object.GetName();
  Link(entry);
  charge_.Set(entries_.size() * kBytesPerEntry);
}

void GlobalAccessList::Remove(const Object& object) {
  const auto at = entries_.find(&object);
  if (at == entries_.end()) return;
  Unlink(at->second);
  // Unlinked first, since neighbours point into this entry's memory.
  entries_.erase(at);
  charge_.Set(entries_.size() * kBytesPerEntry);
}

Object* GlobalAccessList::Find(std::string_view name) const {
  const auto chain = chains_.find(name);
  if (chain == chains_.end()) return nullptr;
  for (const Entry* entry = chain->second.first; entry != nullptr; entry = entry->next) {
    // Entries whose object is gone read null and are skipped.
    if (entry->ref) return entry->ref.Get();
  }
  return nullptr;
}

void GlobalAccessList::Link(Entry& entry) {
  Chain& chain = chains_[entry.name];
  entry.previous = chain.last;
  entry.next = nullptr;
  (chain.last != nullptr ? chain.last->next : chain.first) = &entry;
  chain.last = &entry;
}

void GlobalAccessList::Unlink(const Entry& entry) {
  const auto chain = chains_.find(entry.name);
  if (chain == chains_.end()) return;
  (entry.previous != nullptr ? entry.previous->next : chain->second.first) = entry.next;
  (entry.next != nullptr ? entry.next->previous : chain->second.last) = entry.previous;
  // Empty chains are dropped, so every stored name has at least one entry.
  if (chain->second.first == nullptr) chains_.erase(chain);
}

}  // namespace tge
