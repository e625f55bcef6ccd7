#pragma once
// Random numbers for the windows that pick at random (code practice, the
// section map's colours). Tests install a double with set values.

namespace platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number r with 0 <= r < 1.
    virtual double next() = 0;
    // Starts a new sequence seeded from the clock.
    virtual void reseed() = 0;
};

RandomSource& randomSource();
void setRandomSource(RandomSource* r); // not owned; nullptr restores the real source

} // namespace platform
