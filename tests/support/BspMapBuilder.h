#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>

#include <vector>

namespace kzm::test {

// Writes real Quake II map files: the lumps the game reads a map's shape from
// (planes, vertices, edges, surface edges, faces, texture info, one model)
// and the entity text, so pictures, titles and installs are tried on maps the
// game could load. Vertices, edges and planes are shared as the map tools do.
class BspMapBuilder
{
public:
    struct Vec3
    {
        float x = 0, y = 0, z = 0;
    };
    enum class Surface { Normal, Sky, Trigger };
    using Entity = QList<QPair<QByteArray, QByteArray>>;

    // The world entity, with its message when one is given.
    explicit BspMapBuilder(const QByteArray &message = {});

    // One face; its corners go round counter-clockwise seen from its front.
    void addFace(const QList<Vec3> &corners, Surface surface = Surface::Normal);
    // A box room: a floor facing up, a ceiling facing down and four walls
    // facing in.
    void addRoom(float x0, float y0, float x1, float y1, float floor, float ceiling);
    // A flat face facing up over the rectangle (a floor, a sky, a trigger).
    void addFlat(float x0, float y0, float x1, float y1, float z, Surface surface = Surface::Normal);
    void addEntity(const Entity &fields);
    // A point entity: info_player_deathmatch, info_player_team1, ...
    void addStart(const QByteArray &classname, float x, float y, float z);

    QByteArray bytes() const;

private:
    int vertex(const Vec3 &v);
    int plane(const Vec3 &normal, float distance);

    QByteArray m_planes, m_vertices, m_edges, m_surfedges, m_faces;
    QHash<QByteArray, int> m_vertexIndex, m_planeIndex;
    QHash<quint64, int> m_edgeIndex;
    int m_vertexCount = 0, m_planeCount = 0, m_edgeCount = 1, m_surfedgeCount = 0, m_faceCount = 0;
    QByteArray m_entities;
};

} // namespace kzm::test
