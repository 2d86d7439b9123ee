#pragma once
// Authored pointer-event entries on an object: each entry names an event kind and the calls it runs. Code adds
// entries too (a pointer button adds enter, exit and down entries at its start, with listeners). Like the canvas
// kit's own, it takes every pointer event that reaches its object, whether an entry wants it or not.
#include <vector>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace dg {

enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll, UpdateSelected, Select,
    Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel
};

class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                     public IPointerUpHandler, public IPointerClickHandler, public IInitializePotentialDragHandler,
                     public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    struct Entry {
        static void Describe(Fields& f);
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent callback;
    };

    static void Describe(Fields& f);

    std::vector<Entry> triggers;
    // Appends an entry whose callback runs fn.
    void Add(EventTriggerType type, std::function<void()> fn);
    // The pointer event being delivered while an entry runs (null otherwise).
    static const PointerEventData* currentEvent();

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }

private:
    void Run(EventTriggerType type, PointerEventData& e);
};

} // namespace dg

DG_ENUM_NAMES(dg::EventTriggerType, {"PointerEnter", dg::EventTriggerType::PointerEnter},
              {"PointerExit", dg::EventTriggerType::PointerExit}, {"PointerDown", dg::EventTriggerType::PointerDown},
              {"PointerUp", dg::EventTriggerType::PointerUp}, {"PointerClick", dg::EventTriggerType::PointerClick},
              {"Drag", dg::EventTriggerType::Drag}, {"Drop", dg::EventTriggerType::Drop}, {"Scroll", dg::EventTriggerType::Scroll},
              {"UpdateSelected", dg::EventTriggerType::UpdateSelected}, {"Select", dg::EventTriggerType::Select},
              {"Deselect", dg::EventTriggerType::Deselect}, {"Move", dg::EventTriggerType::Move},
              {"InitializePotentialDrag", dg::EventTriggerType::InitializePotentialDrag},
              {"BeginDrag", dg::EventTriggerType::BeginDrag}, {"EndDrag", dg::EventTriggerType::EndDrag},
              {"Submit", dg::EventTriggerType::Submit}, {"Cancel", dg::EventTriggerType::Cancel});
