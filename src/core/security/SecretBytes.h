#pragma once

#include <cstddef>

// A buffer for key material in sodium_malloc'ed memory: guarded, kept out of
// swap where the system allows, and zeroed before it is given back.
class SecretBytes
{
public:
    explicit SecretBytes(std::size_t size);
    ~SecretBytes();

    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    bool isValid() const { return m_data != nullptr; }
    unsigned char* data() { return m_data; }
    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Zeroes the bytes in place (the buffer stays allocated).
    void wipe();

private:
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};
