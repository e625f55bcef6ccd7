#pragma once
// The AGW packet engine: the window registers the station's call with the
// engine, takes one frame per tick of Timer1, and sends what the operator
// types: a line to the connected station, or an engine command after a
// colon (":C call" connects, ":D" disconnects). Without a connection the
// monitored traffic of the channel is shown and searched for spots.

#include "platform/agw_engine.h"
#include "spots/spot_link.h"

#include <QString>

namespace spots {

class PacketSpotfrm;

class AgwLink : public SpotLink {
public:
    explicit AgwLink(PacketSpotfrm& window);
    // The window unloads: the connected station is told and the
    // registration ends.
    ~AgwLink() override;

    // The station the engine reports as connected; empty while none is.
    QString AGWPeerCall;

    // Registers the own call, without waiting for the engine's answer; on
    // failure tells the operator and closes the links.
    void OpenAGW();
    // Takes one frame from the engine: shows it, hands on a spot in it, and
    // follows the engine's connection reports.
    void PollAGW();
    // A typed line: an engine command after a colon, else data for the
    // connected station.
    void SendAGW(const QString& text);

    void open() override { OpenAGW(); }
    // Disconnects the connected station and ends the registration.
    void close() override;
    void poll() override { PollAGW(); }
    void sendLine(const QString& text) override { SendAGW(text); }

    // Frames dropped since the link opened because too many were waiting.
    qint64 droppedFrames() const { return engine_.droppedFrames(); }

    // The frames of one slice (see FloodSlice).
    static constexpr int kSliceFrames = 64;

private:
    void disconnectPeer();
    void showTraffic(const QString& text);
    // Takes the waiting frames as they arrive, a slice at a time.
    void drainFrames();
    void tellDropped();
    // "AGW Packet Engine at host:port", as the operator reads it.
    QString engineName() const;
    // The engine's answer to OpenAGW's registration came, or none did.
    void started(bool ok);
    // Ends the link for a failure: no box, the cause in words, on the
    // message line and (with `notice`) in the receive window.
    void failWithoutBox(const QString& cause, bool notice = true);

    PacketSpotfrm& window_;
    platform::AgwEngine engine_;
    bool drainWaiting_ = false;
    qint64 droppedTold_ = 0;
};

} // namespace spots
