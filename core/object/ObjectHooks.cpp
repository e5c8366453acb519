/*
 * Stores the pool hand-out function process-wide; it stays null, so no pool hands out, until
 * something sets it.
 */
#include "core/object/ObjectHooks.h"

namespace tge {
namespace {

PoolHandOut poolHandOut = nullptr;

}  // namespace

PoolHandOut GetPoolHandOut() { return poolHandOut; }
void SetPoolHandOut(PoolHandOut handOut) { poolHandOut = handOut; }

}  // namespace tge
