#pragma once

#include <memory>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"

namespace engine {

class World;
class InputWorld;

// Drives a world's input from code, for tests and tools. Every call takes effect at the next
// frame's input phase, in call order:
//   InputSimulator input(tw.world());
//   input.BeginTouch(0, {100, 200});
//   tw.Step();   // the touch began this frame
class InputSimulator {
public:
    explicit InputSimulator(World& world);
    // On the current world.
    InputSimulator();

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void PressButton(std::string name);
    void ReleaseButton(std::string name);
    // Holds the axis at the value (a stick); 0 hands it back to its keys.
    void SetAxis(std::string name, float value);

    void MoveMouse(Vector2 position);
    void PressMouse(int button = 0);
    void PressMouse(int button, Vector2 position);
    void ReleaseMouse(int button = 0);

    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);

    void Queue(InputEvent e);
    void Play(std::shared_ptr<const InputScript> script);

    InputWorld& manager() { return manager_; }

private:
    InputWorld& manager_;
};

} // namespace engine
