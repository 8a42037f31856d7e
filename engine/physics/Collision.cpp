/*
 * Gives checked access to a collision's contacts; with none, as on exit, every index throws, and
 * the message names the index and count.
 */
#include "engine/physics/Collision.h"

#include <stdexcept>
#include <string>

namespace engine {

const ContactPoint& Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount())
        throw std::out_of_range("Collision.GetContact(" + std::to_string(index) + "): there are " +
                                std::to_string(contactCount()) + " contacts");
    return contacts[static_cast<size_t>(index)];
}

} // namespace engine
