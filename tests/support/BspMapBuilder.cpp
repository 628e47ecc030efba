/*
 * Keeps a map's geometry in byte arrays that already have the layout of the file, so a face is
 * encoded as soon as it is added and bytes() adds the fixed parts, the header and the lump
 * directory. Rooms and flat rectangles go through addFace(), which looks up vertices, edges and
 * planes in hashes so that equal ones are stored once. Faces refer to these by number, so entries
 * are only ever appended. bytes() changes nothing, and more can be added after a call.
 */
#include "support/BspMapBuilder.h"

#include <cmath>
#include <cstring>

namespace kzm::test {

namespace {

// Written byte by byte, lowest first, so the file comes out little-endian on any host.
void put32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}
void put16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char(value >> 8));
}
void putFloat(QByteArray &bytes, float value)
{
    quint32 u;
    std::memcpy(&u, &value, sizeof u);
    put32(bytes, u);
}
// The key is the raw bytes of the floats, so only bit-equal values are shared: 0 and -0, or two
// results that differ by rounding, get entries of their own.
QByteArray keyOf(const float *values, int count)
{
    return QByteArray(reinterpret_cast<const char *>(values), qsizetype(sizeof(float)) * count);
}

// Indexed by Surface: a face stores its enum value as its texture info number, so the order here
// must match Normal, Sky, Trigger.
constexpr quint32 surfaceFlags[] = {0, 0x4 /* sky */, 0x80 /* never drawn, as on triggers */};

} // namespace

BspMapBuilder::BspMapBuilder(const QByteArray &message)
{
    Entity world{{"classname", "worldspawn"}};
    // Null and empty differ: the default argument writes no message key, while a message that is
    // empty but not null writes an empty one.
    if (!message.isNull())
        world.append({"message", message});
    addEntity(world);
}

int BspMapBuilder::vertex(const Vec3 &v)
{
    const float values[] = {v.x, v.y, v.z};
    const QByteArray key = keyOf(values, 3);
    if (const auto it = m_vertexIndex.constFind(key); it != m_vertexIndex.cend())
        return *it;
    for (float f : values)
        putFloat(m_vertices, f);
    m_vertexIndex.insert(key, m_vertexCount);
    return m_vertexCount++;
}

int BspMapBuilder::plane(const Vec3 &normal, float distance)
{
    const float values[] = {normal.x, normal.y, normal.z, distance};
    const QByteArray key = keyOf(values, 4);
    if (const auto it = m_planeIndex.constFind(key); it != m_planeIndex.cend())
        return *it;
    for (float f : values)
        putFloat(m_planes, f);
    put32(m_planes, 0);
    m_planeIndex.insert(key, m_planeCount);
    return m_planeCount++;
}

void BspMapBuilder::addFace(const QList<Vec3> &corners, Surface surface)
{
    // Newell's normal of the corners as given.
    double nx = 0, ny = 0, nz = 0;
    // Each edge adds its share, so no single corner decides the direction. For the square (0,0),
    // (2,0), (2,2), (0,2) at z 0, nz sums to 8 and the normal is (0, 0, 1); the reverse order
    // gives -8 and points down. The corners must enclose an area, as the length is divided by.
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const Vec3 &a = corners[i];
        const Vec3 &b = corners[(i + 1) % corners.size()];
        nx += double(a.y - b.y) * double(a.z + b.z);
        ny += double(a.z - b.z) * double(a.x + b.x);
        nz += double(a.x - b.x) * double(a.y + b.y);
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    const Vec3 normal{float(nx / length), float(ny / length), float(nz / length)};
    const float distance = normal.x * corners[0].x + normal.y * corners[0].y + normal.z * corners[0].z;

    const int first = m_surfedgeCount;
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const int a = vertex(corners[i]);
        const int b = vertex(corners[(i + 1) % corners.size()]);
        // The smaller vertex goes in the upper half, so both directions of an edge have one key.
        // If one face walks 3 to 4 and its neighbour 4 to 3, the second finds the first's edge and
        // refers to it with a minus sign.
        const quint64 key = quint64(std::min(a, b)) << 32 | quint64(std::max(a, b));
        int edge;
        if (const auto it = m_edgeIndex.constFind(key); it != m_edgeIndex.cend()) {
            edge = *it;
        } else {
            put16(m_edges, quint16(a));
            put16(m_edges, quint16(b));
            edge = m_edgeCount++;
            m_edgeIndex.insert(key, edge);
        }
        // The stored edge runs from its first vertex: walked the other way, it is negative.
        const bool forward =
            m_edges.at(edge * 4 - 4) == char(a & 0xff) && m_edges.at(edge * 4 - 3) == char(a >> 8);
        put32(m_surfedges, quint32(forward ? edge : -edge));
        ++m_surfedgeCount;
    }
    // The face is written in the fixed field order of the file: plane, side, first surface edge,
    // edge count, texture info, light styles, light offset. An offset of -1 says that it has no
    // light data.
    put16(m_faces, quint16(plane(normal, distance)));
    put16(m_faces, 0);
    put32(m_faces, quint32(first));
    put16(m_faces, quint16(corners.size()));
    put16(m_faces, quint16(int(surface)));
    m_faces.append(QByteArray(4, '\xff')); // no light styles
    put32(m_faces, quint32(-1));
    ++m_faceCount;
}

void BspMapBuilder::addFlat(float x0, float y0, float x1, float y1, float z, Surface surface)
{
    // This order is counter-clockwise from above only while x0 < x1 and y0 < y1; swapping one pair
    // would turn the face down.
    addFace({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, surface);
}

void BspMapBuilder::addRoom(float x0, float y0, float x1, float y1, float floor, float ceiling)
{
    addFlat(x0, y0, x1, y1, floor);
    addFace({{x0, y0, ceiling}, {x0, y1, ceiling}, {x1, y1, ceiling}, {x1, y0, ceiling}});
    addFace({{x0, y0, floor}, {x0, y0, ceiling}, {x1, y0, ceiling}, {x1, y0, floor}});
    addFace({{x1, y1, floor}, {x1, y1, ceiling}, {x0, y1, ceiling}, {x0, y1, floor}});
    addFace({{x0, y1, floor}, {x0, y1, ceiling}, {x0, y0, ceiling}, {x0, y0, floor}});
    addFace({{x1, y0, floor}, {x1, y0, ceiling}, {x1, y1, ceiling}, {x1, y1, floor}});
}

void BspMapBuilder::addEntity(const Entity &fields)
{
    m_entities += "{\n";
    // Keys and values go in as they are, so neither may hold a double quote, which would end the
    // string early.
    for (const auto &[key, value] : fields)
        m_entities += '"' + key + "\" \"" + value + "\"\n";
    m_entities += "}\n";
}

void BspMapBuilder::addStart(const QByteArray &classname, float x, float y, float z)
{
    addEntity({{"classname", classname},
               {"origin", QByteArray::number(x) + ' ' + QByteArray::number(y) + ' ' + QByteArray::number(z)},
               {"angle", "90"}});
}

QByteArray BspMapBuilder::bytes() const
{
    QByteArray texinfo;
    for (quint32 flags : surfaceFlags) {
        texinfo.append(QByteArray(32, '\0')); // texture axes
        put32(texinfo, flags);
        put32(texinfo, 0);
        QByteArray name = flags == 0 ? "e1u1/floor1_3" : flags == 0x4 ? "e1u1/sky1" : "e1u1/trigger";
        // The name field is always 32 bytes, padded with NUL.
        name.append(QByteArray(32 - name.size(), '\0'));
        texinfo.append(name);
        put32(texinfo, quint32(-1));
    }
    QByteArray model;
    for (int i = 0; i < 9; ++i)
        putFloat(model, 0);
    put32(model, 0);
    put32(model, 0);
    // The single model starts at face 0 and takes in every face added so far.
    put32(model, quint32(m_faceCount));
    QByteArray entities = m_entities;
    entities.append('\0');

    // The lumps in their order, the entity text last, as the tools lay them out.
    QByteArray lumps[19];
    lumps[1] = m_planes;
    lumps[2] = m_vertices;
    lumps[5] = texinfo;
    lumps[6] = m_faces;
    lumps[11] = QByteArray(4, '\0') + m_edges; // edge 0 is never used: -0 cannot be told from 0
    lumps[12] = m_surfedges;
    lumps[13] = model;
    lumps[0] = entities;
    QByteArray header("IBSP");
    put32(header, 38);
    QByteArray body;
    constexpr int headerSize = 8 + 19 * 8;
    QByteArray directory(19 * 8, '\0');
    const auto place = [&](int lump) {
        // Offsets count from the start of the file, so the 160 bytes of header and directory are
        // added. The length is noted before the padding, which only brings the next lump to a
        // multiple of 4; a lump left empty gets a valid offset and length 0.
        const quint32 offset = quint32(headerSize + body.size());
        for (int i = 0; i < 4; ++i) {
            directory[lump * 8 + i] = char((offset >> (8 * i)) & 0xff);
            directory[lump * 8 + 4 + i] = char((quint32(lumps[lump].size()) >> (8 * i)) & 0xff);
        }
        body.append(lumps[lump]);
        while (body.size() % 4)
            body.append('\0');
    };
    for (int lump = 1; lump < 19; ++lump)
        place(lump);
    place(0);
    return header + directory + body;
}

} // namespace kzm::test
