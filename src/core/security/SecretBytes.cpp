/*
 * Holds a libsodium allocation that is zeroed on wipe() and before release; a failed allocation
 * leaves a null pointer and size 0.
 */
#include "core/security/SecretBytes.h"

#include <sodium.h>

SecretBytes::SecretBytes(std::size_t size)
    : m_data(static_cast<unsigned char*>(sodium_malloc(size)))
    , m_size(m_data ? size : 0)
{
}

SecretBytes::~SecretBytes()
{
    if (m_data) {
        sodium_memzero(m_data, m_size);
        sodium_free(m_data);
    }
}

void SecretBytes::wipe()
{
    if (m_data) {
        sodium_memzero(m_data, m_size);
    }
}
