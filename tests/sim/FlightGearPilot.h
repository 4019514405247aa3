// The test's own connection to a running FlightGear's property server, as a pilot at the controls:
// it sets and reads properties while the program's link listens on another connection.
#pragma once

#include <asio.hpp>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pimalorvesta::testing {

class Pilot {
public:
    explicit Pilot(std::uint16_t port) : m_socket(m_io) {
        m_socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        Send("data");
    }

    void Set(const std::string& path, const std::string& value) { Send("set " + path + " " + value); }

    std::string Get(const std::string& path) {
        Send("get " + path);
        return Line();
    }

    // Asks for all the paths in one write, which FlightGear answers between two frames: the values
    // belong to one instant of the simulation.
    std::vector<std::string> GetAll(const std::vector<std::string>& paths) {
        std::string commands;
        for (const std::string& path : paths)
            commands += "get " + path + "\r\n";
        asio::write(m_socket, asio::buffer(commands));
        std::vector<std::string> values;
        for (std::size_t i = 0; i < paths.size(); ++i)
            values.push_back(Line());
        return values;
    }

    // Sets, then asks, in one write: FlightGear takes the controls and answers in the same frame, so a
    // controller flying by properties acts on what it read one frame before, not two.
    std::vector<std::string> SetAllThenGetAll(const std::vector<std::pair<std::string, std::string>>& sets,
                                              const std::vector<std::string>& paths) {
        std::string commands;
        for (const auto& [path, value] : sets)
            commands += "set " + path + " " + value + "\r\n";
        for (const std::string& path : paths)
            commands += "get " + path + "\r\n";
        asio::write(m_socket, asio::buffer(commands));
        std::vector<std::string> values;
        for (std::size_t i = 0; i < paths.size(); ++i)
            values.push_back(Line());
        return values;
    }

private:
    void Send(const std::string& line) { asio::write(m_socket, asio::buffer(line + "\r\n")); }

    std::string Line() {
        for (;;) {
            const std::size_t end = m_pending.find("\r\n");
            if (end != std::string::npos) {
                std::string line = m_pending.substr(0, end);
                m_pending.erase(0, end + 2);
                return line;
            }
            char buffer[512];
            const std::size_t size = m_socket.read_some(asio::buffer(buffer));
            m_pending.append(buffer, size);
        }
    }

    asio::io_context m_io;
    asio::ip::tcp::socket m_socket;
    std::string m_pending;
};

} // namespace pimalorvesta::testing
