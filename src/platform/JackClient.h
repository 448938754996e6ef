#pragma once

#include <jack/jack.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sonvel {

// The program's one JACK client: every JACK port of ours, the port lists, the connections and
// the notice that the server went all go through it, so that a patchbay shows one "Sonvel".
// Users of the client hook into its process callback to read and write their port buffers.
//
// Threads: open, close, port registration, lists and connections on the UI thread; hooks run on
// JACK's process thread; the shutdown handler on a JACK thread.
class JackClient {
 public:
  // Runs once per period on the process thread with the period's frame count. Never blocks,
  // never allocates.
  using ProcessHook = std::function<void(jack_nframes_t frames)>;

  explicit JackClient(std::string name);
  ~JackClient();
  JackClient(const JackClient&) = delete;
  JackClient& operator=(const JackClient&) = delete;

  // Connects to a running server (never starts one) and activates the client; true on
  // success. A client that is already open stays so.
  bool open();
  // Deactivates and leaves the server. After the server has gone nothing is asked of it (that
  // could block), the client is only forgotten.
  void close();
  // Open, and the server has not shut down since.
  bool isOpen() const { return client_ != nullptr && !serverGone_.load(); }
  // The client's name as the server gave it; empty while closed.
  std::string name() const;
  jack_client_t* handle() const { return client_; }
  jack_nframes_t sampleRate() const;

  // A MIDI port of ours: "in" or "out" direction by input; nullptr on failure or while closed.
  jack_port_t* registerMidiPort(const std::string& shortName, bool input);
  void unregisterPort(jack_port_t* port);
  // Full names of the other clients' MIDI ports with these flags (JackPortIsInput: ports we can
  // send to; JackPortIsOutput: ports we can receive from). Our own ports are left out.
  std::vector<std::string> otherMidiPorts(unsigned long flags) const;
  // Full name of a port of ours ("Sonvel:out").
  static std::string portName(jack_port_t* port);
  bool connect(const std::string& source, const std::string& destination);
  bool disconnect(const std::string& source, const std::string& destination);

  // Hooks run in the order added; the id removes the hook again. When removeProcessHook
  // returns, the hook is not running and never runs again.
  int addProcessHook(ProcessHook hook);
  void removeProcessHook(int id);

  // Called once, on a JACK thread, when the server shuts down or drops the client; it must only
  // hand the news on (a queued call), never call back into this client.
  void setShutdownHandler(std::function<void()> handler);

 private:
  static int onProcess(jack_nframes_t frames, void* self);
  static void onShutdown(void* self);

  std::string requestedName_;
  jack_client_t* client_ = nullptr;
  std::atomic<bool> serverGone_{false};

  struct Hook {
    int id;
    ProcessHook run;
  };
  // Held by the process thread while hooks run, and briefly by the UI thread to change them.
  std::mutex hooksLock_;
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;

  std::mutex shutdownLock_;
  std::function<void()> shutdownHandler_;
};

}  // namespace sonvel
