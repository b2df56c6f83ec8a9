#pragma once
// The CRC-16 that LHA headers carry (polynomial 0xA001, reflected, starting at 0).
#include <cstddef>
#include <cstdint>

namespace lzh {

class Crc16 {
  public:
    void Update(const std::uint8_t* data, std::size_t size);
    std::uint16_t Value() const { return value_; }

    static std::uint16_t Of(const std::uint8_t* data, std::size_t size) {
        Crc16 crc;
        crc.Update(data, size);
        return crc.Value();
    }

  private:
    std::uint16_t value_ = 0;
};

}  // namespace lzh
