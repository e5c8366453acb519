/*
 * Each scope saves the thread's current object, sets its own and restores the saved one, so scopes
 * must nest.
 */
#include "core/ObjectAtWork.h"

namespace tge {
namespace {

thread_local const Object* current = nullptr;

}  // namespace

ObjectAtWork::ObjectAtWork(const Object& object) : previous_(current) { current = &object; }

ObjectAtWork::~ObjectAtWork() { current = previous_; }

const Object* ObjectAtWork::Get() { return current; }

}  // namespace tge
