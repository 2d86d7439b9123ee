#pragma once
// A change flag with an ordered list of observers. Observers hear of a change only after the flag was raised,
// and the flag is lowered before they are told, so an observer that raises it again leaves it raised for the
// next round. Observers that are scene objects are held weakly: a destroyed one is dropped, never called.
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace KelProject {

class Observable;

class Observer {
public:
    virtual ~Observer() = default;
    // `data` is an optional engine object (may be null).
    virtual void UpdateObserver(Observable* observable, dg::Object* data) = 0;
};

class Observable {
public:
    virtual ~Observable() = default;
    virtual void addObserver(Observer* obs) = 0;
    virtual void removeObserver(Observer* obs) = 0;
    virtual void notifyObservers(dg::Object* data = nullptr) = 0;
    virtual void setChanged() = 0;
    virtual bool hasChanged() const = 0;
};

class SimpleObservable : public Observable {
public:
    // Appends; an observer added twice is told twice.
    void addObserver(Observer* obs) override;
    // Removes the first occurrence, if any.
    void removeObserver(Observer* obs) override;
    // Only when the flag is set: lowers it, then tells every observer of a snapshot of the list, in order.
    void notifyObservers(dg::Object* data = nullptr) override;
    void setChanged() override { bChanged = true; }
    bool hasChanged() const override { return bChanged; }

    // Live observers (tests).
    std::size_t observerCount() const;

private:
    struct Entry {
        Observer* observer = nullptr;
        std::shared_ptr<dg::detail::RefBlock> life; // set when the observer is a scene object
        bool alive() const { return !life || life->alive; }
    };
    void DropDead();

    std::vector<Entry> observers;
    bool bChanged = false;
};

} // namespace KelProject
