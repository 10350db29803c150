/*
 * Builds collider objects with one call each and turns what happens to them into names that a test
 * can compare. The fixture attaches listeners that all write to one record; when the engine
 * reports a trigger enter or exit, the listener stores the names and the frame, then runs the
 * test's own reaction if it has one. A test usually creates its objects, attaches listeners, runs
 * frames and then reads the record.
 */
#pragma once
// Helpers of the physics tests: a fixture that builds collider objects, and a listener that records
// every trigger notice it gets. The record is shared with the listeners, so the exits given while
// the engine tears its objects down never reach a record that is already gone.

#include "support/HeadlessEngine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KavTest {

// Holds names and not pointers, so a notice can still be read and compared after its objects are
// destroyed.
struct Notice {
    std::string Listener; // the listener's game object
    std::string Other;    // the other collider's game object
    bool Enter = true;
    int64_t Frame = 0;

    // Compares all four fields, so two notices of the same pair in different frames are not equal.
    bool operator==(const Notice&) const = default;
};

class NoticeRecord {
public:
    void Add(Notice notice) { m_Notices.push_back(std::move(notice)); }
    // Refers to the live list: a notice added later may move its storage, so don't keep iterators
    // or element references across a frame.
    const std::vector<Notice>& All() const { return m_Notices; }
    void Clear() { m_Notices.clear(); }

    // Counts over all frames since the last Clear, and gives 0 for names that were never heard.
    int Count(const std::string& listener, const std::string& other, bool enter) const
    {
        return int(std::count_if(m_Notices.begin(), m_Notices.end(), [&](const Notice& n) {
            return n.Listener == listener && n.Other == other && n.Enter == enter;
        }));
    }
    // "+other" for an enter, "-other" for an exit, in the order heard by this listener.
    std::vector<std::string> Heard(const std::string& listener) const
    {
        std::vector<std::string> heard;
        for (const Notice& n : m_Notices)
            if (n.Listener == listener)
                heard.push_back((n.Enter ? "+" : "-") + n.Other);
        return heard;
    }

private:
    std::vector<Notice> m_Notices;
};

class RecordingListener : public Eng::Behaviour, public Eng::ITriggerListener {
public:
    using Reaction = std::function<void(RecordingListener& self, Eng::Collider& other, bool enter)>;

    RecordingListener(std::shared_ptr<NoticeRecord> record, Reaction reaction = {})
        : m_Record(std::move(record)), m_Reaction(std::move(reaction))
    {
    }

    void OnTriggerEnter(Eng::Collider& other) override { Hear(other, true); }
    void OnTriggerExit(Eng::Collider& other) override { Hear(other, false); }

private:
    // The notice is stored before the reaction runs, so a reaction that destroys objects or reads
    // the record finds its own notice already there.
    void Hear(Eng::Collider& other, bool enter)
    {
        m_Record->Add({GetGameObject().Name(), other.GetGameObject().Name(), enter, GetEngine().FrameCount()});
        // Calling an empty std::function throws, and a listener made without a reaction holds an
        // empty one.
        if (m_Reaction)
            m_Reaction(*this, other, enter);
    }

    std::shared_ptr<NoticeRecord> m_Record;
    Reaction m_Reaction;
};

class PhysicsFixture : public EngineFixture {
protected:
    std::shared_ptr<NoticeRecord> Notices = std::make_shared<NoticeRecord>();

    Eng::PhysicsWorld& World() { return Eng::PhysicsWorld::Of(Engine()); }

    // Position and layer are set here, before the callers add a collider, so the collider is added
    // to an object already in its place.
    Eng::GameObject* Object(const std::string& name, Eng::Vector3 position, int layer)
    {
        Eng::GameObject* object = Engine().CreateGameObject(name);
        object->GetTransform().SetPosition(position);
        object->SetLayer(layer);
        return object;
    }

    Eng::SphereCollider* Sphere(const std::string& name, Eng::Vector3 position, float radius, bool trigger = false,
                                int layer = 0)
    {
        Eng::GameObject* object = Object(name, position, layer);
        auto* collider = object->AddComponent<Eng::SphereCollider>(radius);
        collider->SetIsTrigger(trigger);
        return collider;
    }

    // The size is the full length of each edge: {2, 2, 2} at the origin spans -1 to 1.
    Eng::BoxCollider* Box(const std::string& name, Eng::Vector3 position, Eng::Vector3 size, bool trigger = false,
                          int layer = 0, Eng::Quaternion rotation = Eng::Quaternion::Identity())
    {
        Eng::GameObject* object = Object(name, position, layer);
        object->GetTransform().SetRotation(rotation);
        auto* collider = object->AddComponent<Eng::BoxCollider>(size);
        collider->SetIsTrigger(trigger);
        return collider;
    }

    // The listener goes on the collider's own object, so that object's name is the one stored as
    // Notice::Listener.
    RecordingListener* Listen(Eng::Collider* collider, RecordingListener::Reaction reaction = {})
    {
        return collider->GetGameObject().AddComponent<RecordingListener>(Notices, std::move(reaction));
    }

    // Changes only the transform. Queries see the move at once, but enter and exit notices need a
    // frame to run afterwards.
    static void MoveTo(Eng::Collider* collider, Eng::Vector3 position)
    {
        collider->GetTransform().SetPosition(position);
    }

    // Keeps the order given, so a comparison also checks the order of the results. Every pointer
    // is read, so none may be null or belong to a destroyed object.
    static std::vector<std::string> Names(const std::vector<Eng::Collider*>& colliders)
    {
        std::vector<std::string> names;
        for (const Eng::Collider* collider : colliders)
            names.push_back(collider->GetGameObject().Name());
        return names;
    }
};

} // namespace KavTest
