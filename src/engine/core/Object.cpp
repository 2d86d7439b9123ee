/*
 * Gives each object a fresh id and a liveness block that outlives it.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace dg {
namespace {
std::atomic<std::int64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), block_(std::make_shared<detail::RefBlock>()) {}

Object::~Object() { block_->alive = false; }

} // namespace dg
