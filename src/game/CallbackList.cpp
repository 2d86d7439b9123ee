/*
 * Holds subscribers in a list that is copied on each change, while the entries themselves are
 * shared by the old and new lists. That sharing lets a removed mark reach a raise still walking an
 * older list.
 */
#include "game/CallbackList.h"

#include <utility>

namespace KelProject {

CallbackList::Token CallbackList::Add(std::function<void()> callback) {
    auto entry = std::make_shared<Entry>();
    entry->token = nextToken_++;
    entry->callback = std::move(callback);
    // Copies the entry pointers, not the callbacks, so the cost grows with the list's length.
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back(entry);
    list_ = std::move(next);
    return entry->token;
}

void CallbackList::Remove(Token token) {
    if (!list_) return;
    for (std::size_t i = 0; i < list_->size(); ++i) {
        if ((*list_)[i]->token != token) continue;
        (*list_)[i]->removed = true;
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
    }
}

void CallbackList::Raise() const {
    // Keeps the list of this raise alive even if a callback replaces list_.
    std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const auto& entry : *snapshot) {
        if (entry->removed || !entry->callback) continue;
        entry->callback();
    }
}

// Marks the entries before dropping the list, so a raise in progress skips those it has not
// reached.
void CallbackList::Clear() {
    if (list_)
        for (const auto& entry : *list_) entry->removed = true;
    list_.reset();
}

std::size_t CallbackList::size() const { return list_ ? list_->size() : 0; }

} // namespace KelProject
