/*
 * Gives each physics test a fresh world, short helpers to put colliders and bodies into it, and a
 * component that turns callbacks into strings. A test builds objects, passes those it cares about
 * to Listen with a vector of its own, steps the world and compares the vector, raw or shrunk by
 * Squeeze. The log holds a pointer to that vector, so the vector must live as long as events can
 * still arrive.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace physics_test {

using namespace engine;

// Writes what an object hears as "TE Other", "TS Other", "TX Other", "CE Other", ...
struct EventLog : Component {
    // Not owned. While it is null the counter and the last collisions are still kept, but no text
    // is written.
    std::vector<std::string>* out = nullptr;
    Collision lastCollision, lastStay;
    int collisionEnters = 0;
    void OnTriggerEnter(Collider& c) override { Add("TE", c); }
    void OnTriggerStay(Collider& c) override { Add("TS", c); }
    void OnTriggerExit(Collider& c) override { Add("TX", c); }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        lastCollision = c;
        Add("CE", *c.collider);
    }
    void OnCollisionStay(const Collision& c) override {
        lastStay = c;
        Add("CS", *c.collider);
    }
    void OnCollisionExit(const Collision& c) override { Add("CX", *c.collider); }
    void Add(const char* what, Collider& c) {
        if (out) out->push_back(std::string(what) + " " + c.name());
    }
};

// Runs of the same entry shrink to one entry with a '*': {"TE A", "TS* A", "TX A"}.
inline std::vector<std::string> Squeeze(const std::vector<std::string>& events,
                                        const std::string& prefix = "") {
    std::vector<std::string> out;
    std::string last;
    for (const auto& e : events) {
        // Matches at the start of an entry; the empty prefix lets everything through. Skipped
        // entries do not end a run: with "T", {"TS A", "CS B", "TS A"} gives {"TS* A"}.
        if (e.rfind(prefix, 0) != 0) continue;
        if (e == last) {
            std::string& back = out.back();
            // Index 2 is just behind the two-letter code. The text compared with has no star, so a
            // third repeat still matches and finds the star in place.
            if (back[2] != '*') back.insert(2, "*");
            continue;
        }
        out.push_back(e);
        last = e;
    }
    return out;
}

// A world stepped at the fixed step, one physics step per frame, with helpers to build scenes.
struct PhysicsFixture : ::testing::Test {
    test::TestWorld tw{0.02};

    GameObject* Make(const std::string& name, Vector3 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    // The argument is the height of the surface: the box is 1 m thick, so Floor(-3) has its centre
    // at -3.5. Without a Rigidbody it is static.
    GameObject* Floor(float top = 0) {
        GameObject* go = Make("Floor", {0, top - 0.5f, 0});
        go->AddComponent<BoxCollider>()->size = {40, 1, 40};
        return go;
    }
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                    bool trigger = false) {
        GameObject* go = Make(name, position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    Rigidbody* Ball(const std::string& name, Vector3 position, float radius = 0.5f, float mass = 1) {
        GameObject* go = Make(name, position);
        go->AddComponent<SphereCollider>()->radius = radius;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    EventLog* Listen(GameObject* go, std::vector<std::string>& out) {
        auto* log = go->AddComponent<EventLog>();
        log->out = &out;
        return log;
    }
    void Seconds(double s) { tw.StepSeconds(s); }
};

} // namespace physics_test
