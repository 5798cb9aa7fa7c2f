# Makes the TLS files of the demo catalogue server in OUT with the openssl command OPENSSL:
#   ca.pem                  a private certificate authority, made for this build tree alone
#   server.pem, server-key.pem  the server's certificate for 127.0.0.1 and localhost, signed by it
# The authority's key is deleted once it has signed, so trusting ca.pem (HTTP_CA_BUNDLE) trusts this one
# server certificate and nothing else.
#
#   cmake -DOPENSSL=/usr/bin/openssl -DOUT=<dir> -P MakeCertificates.cmake
cmake_minimum_required(VERSION 3.25)
foreach(required OPENSSL OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "MakeCertificates.cmake needs -D${required}=...")
  endif()
endforeach()

file(MAKE_DIRECTORY ${OUT})
set(work ${OUT}/making)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/openssl.cnf "
[req]
distinguished_name = dn
prompt = no
[dn]
CN = unused
[ca_ext]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
")

function(run_openssl)
  execute_process(COMMAND ${OPENSSL} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "openssl ${ARGV0} failed:\n${out}")
  endif()
endfunction()

set(curve -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
run_openssl(req -x509 -config ${work}/openssl.cnf ${curve} -keyout ${work}/ca-key.pem -out ${work}/ca.pem
  -subj "/CN=Glintmere demo catalogue CA" -days 3650 -extensions ca_ext)
run_openssl(req -new -config ${work}/openssl.cnf ${curve} -keyout ${work}/server-key.pem -out ${work}/server.csr
  -subj "/CN=127.0.0.1")
string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef serial)
run_openssl(x509 -req -in ${work}/server.csr -CA ${work}/ca.pem -CAkey ${work}/ca-key.pem -set_serial 0x${serial}
  -days 3650 -extfile ${work}/openssl.cnf -extensions server_ext -out ${work}/server.pem)

file(CHMOD ${work}/server-key.pem PERMISSIONS OWNER_READ OWNER_WRITE)
foreach(name ca.pem server.pem server-key.pem)
  file(RENAME ${work}/${name} ${OUT}/${name})
endforeach()
file(REMOVE_RECURSE ${work})
